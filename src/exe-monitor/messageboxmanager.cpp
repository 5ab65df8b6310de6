#include "exe-monitor/messageboxmanager.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTimer>

#include <memory>
#include <utility>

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
    QMutexLocker lock(&m_mutex);
    m_answerer = std::move(answerer);
}

int MessageBoxManager::enqueue(const QString &title, const QString &text, QWidget *parent,
                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                               QMessageBox::StandardButton defaultButton, QObject *receiver,
                               int autoCloseMsec)
{
    QMutexLocker lock(&m_mutex);
    Request request;
    request.id = m_nextId++;
    request.title = title;
    request.text = text;
    request.parent = parent;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.receiver = receiver;
    request.autoCloseMsec = autoCloseMsec;
    m_queue.append(request);
    if (!m_timerRunning) {
        m_timerRunning = true;
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(0, this, &MessageBoxManager::showNext); },
            Qt::QueuedConnection);
    }
    return request.id;
}

void MessageBoxManager::showNext()
{
    Request request;
    Answerer answerer;
    {
        QMutexLocker lock(&m_mutex);
        m_timerRunning = false;
        if (m_boxShown || m_queue.isEmpty())
            return;
        request = m_queue.takeFirst();
        answerer = m_answerer;
        m_boxShown = true;
    }
    emit requested(request);
    if (answerer) {
        answered(request, answerer(request));
        return;
    }
    QMessageBox *box = makeBox(request);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // A box closed with its parent never finishes: the queue must go on.
    auto done = std::make_shared<bool>(false);
    connect(box, &QMessageBox::finished, this, [this, box, request, done](int) {
        if (std::exchange(*done, true))
            return;
        answered(request, box->standardButton(box->clickedButton()));
    });
    connect(box, &QObject::destroyed, this, [this, request, done] {
        if (!std::exchange(*done, true))
            answered(request, QMessageBox::NoButton);
    });
    box->show();
}

void MessageBoxManager::answered(const Request &request, QMessageBox::StandardButton button)
{
    if (request.receiver)
        QMetaObject::invokeMethod(request.receiver.data(), "on_MessageBoxManager_executed",
                                  Qt::DirectConnection, Q_ARG(int, request.id),
                                  Q_ARG(QMessageBox::StandardButton, button));
    QMutexLocker lock(&m_mutex);
    m_boxShown = false;
    if (!m_queue.isEmpty() && !m_timerRunning) {
        m_timerRunning = true;
        QTimer::singleShot(0, this, &MessageBoxManager::showNext);
    }
}

QMessageBox::StandardButton MessageBoxManager::exec(const QString &title, const QString &text,
                                                    QWidget *parent, QMessageBox::Icon icon,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    int autoCloseMsec)
{
    Request request;
    Answerer answerer;
    {
        QMutexLocker lock(&m_mutex);
        request.id = m_nextId++;
        answerer = m_answerer;
    }
    request.title = title;
    request.text = text;
    request.parent = parent;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.autoCloseMsec = autoCloseMsec;
    request.modal = true;
    emit requested(request);
    if (answerer)
        return answerer(request);
    std::unique_ptr<QMessageBox> box(makeBox(request));
    if (autoCloseMsec >= 0)
        QTimer::singleShot(autoCloseMsec, box.get(),
                           [b = box.get()] { b->done(QMessageBox::NoButton); });
    box->exec();
    if (QAbstractButton *clicked = box->clickedButton())
        return box->standardButton(clicked);
    return defaultButton;
}

QMessageBox *MessageBoxManager::makeBox(const Request &request) const
{
    auto *box =
        new QMessageBox(request.icon, request.title, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    if (!request.modal && request.autoCloseMsec >= 0)
        QTimer::singleShot(request.autoCloseMsec, box, [box] { box->close(); });
    return box;
}

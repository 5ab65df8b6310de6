// Message boxes of the whole client, shown one at a time from the GUI thread.
#pragma once

#include <QMessageBox>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MessageBoxManager : public QObject
{
    Q_OBJECT

public:
    // One box asked for: what it shows and who gets the answer.
    struct Request
    {
        int id = 0;
        QString title;
        QString text;
        QPointer<QWidget> parent;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QPointer<QObject> receiver;
        int autoCloseMsec = -1;
        bool modal = false;
    };
    // Answers a box instead of the user; the box is then never shown.
    using Answerer = std::function<QMessageBox::StandardButton(const Request &)>;

    static MessageBoxManager *instance();

    // Queues a non-modal box and returns its id; the receiver's slot
    // on_MessageBoxManager_executed(int, QMessageBox::StandardButton) gets the
    // answer when the receiver still exists. Any thread.
    int enqueue(const QString &title, const QString &text, QWidget *parent, QMessageBox::Icon icon,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                QObject *receiver, int autoCloseMsec = -1);
    // Shows a modal box now and returns the pressed button; -1 means no
    // auto-close. GUI thread.
    QMessageBox::StandardButton exec(const QString &title, const QString &text, QWidget *parent,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     int autoCloseMsec = -1);

    // Installs (or, with an empty function, removes) the answerer that tests and
    // unattended runs use in place of the user.
    void setAnswerer(Answerer answerer);

signals:
    // Every box, queued or modal, before it is shown or answered.
    void requested(const MessageBoxManager::Request &request);

private:
    MessageBoxManager();
    void showNext();
    void answered(const Request &request, QMessageBox::StandardButton button);
    QMessageBox *makeBox(const Request &request) const;

    QMutex m_mutex;
    QList<Request> m_queue;
    int m_nextId = 1;
    bool m_timerRunning = false;
    bool m_boxShown = false;
    Answerer m_answerer;
};

// Message boxes of the whole client: shown at once and modal (exec) or queued
// and shown one per tick of the manager's timer (enqueue), with the answer
// going to the receivers' on_MessageBoxManager_executed(int,
// QMessageBox::StandardButton).
#pragma once

#include <QHash>
#include <QMessageBox>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MessageBoxKeeper;
class WMessageBox;

class MessageBoxManager : public QObject
{
    Q_OBJECT

public:
    // Results besides the standard buttons.
    enum Result {
        ParentDestroyed = -1, // the box's parent went while it was open
        Closed = -2,          // closed through its window or the auto-close time
        NotShown = -3,        // too many boxes were open, or the program is ending
    };

    // Each box runs a loop of its own, inside the loop of the box below it.
    // Queued boxes beyond this many wait until one closes; a queued box like
    // one that is open is folded into it and counted there.
    static constexpr int MaxOpenQueuedBoxes = 3;
    // Boxes shown at once beyond this many are not shown (NotShown).
    static constexpr int MaxOpenBoxes = 6;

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

    // Queues a box and returns its id (1, 2, ... never reused). The receiver,
    // when not null, is connected to executed by its slot's name. Never
    // blocks on the box.
    int enqueue(const QString &title, const QString &text, QWidget *parent, QMessageBox::Icon icon,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                QObject *receiver, int autoCloseMsec = -1);
    // Shows a modal box now and returns the pressed button, or a Result. A
    // null parent is the Monitor's current parent widget; autoCloseMsec of 1
    // or more closes the box after that time. GUI thread.
    QMessageBox::StandardButton exec(const QString &title, const QString &text, QWidget *parent,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton,
                                     int autoCloseMsec = -1);

    // The box open on a parent: the one opened last, or null.
    QMessageBox *boxFor(QWidget *parent) const;
    // Boxes open now, queued or modal.
    int openBoxCount() const { return m_OpenCount; }

    // The program ends: every open box ends with NotShown, the waiting ones
    // are dropped, and no box is shown from now on. GUI thread.
    void closeAll();

    // Installs (or, with an empty function, removes) the answerer that tests and
    // unattended runs use in place of the user.
    void setAnswerer(Answerer answerer);

signals:
    // A queued box closed; every connected receiver hears of every result
    // and keeps to its own ids.
    void executed(int messageId, QMessageBox::StandardButton button);
    // Every box, queued or modal, before it is shown or answered.
    void requested(const MessageBoxManager::Request &request);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // A queued box on screen and the later requests folded into it.
    struct OpenRequest
    {
        Request request;
        QPointer<MessageBoxKeeper> keeper;
        QList<QPair<int, QPointer<QObject>>> folded;
    };

    MessageBoxManager();
    void startTimerLocked();
    QMessageBox::StandardButton run(const Request &request, OpenRequest *open = nullptr);
    // Takes the waiting requests that an open box already shows; locked.
    void foldIntoOpenLocked();

    QList<Request> m_Queue;
    QMultiHash<QWidget *, QPointer<MessageBoxKeeper>> m_OpenBoxes;
    // GUI thread only: the open queued boxes, lowest first, and all open ones.
    QList<OpenRequest *> m_OpenQueued;
    int m_OpenCount = 0;
    bool m_Closed = false;
    int m_LastId = 0;
    int m_TimerId = 0;
    QMutex m_Mutex;
    Answerer m_Answerer;
};

// Warning box with no auto-close, shown at once.
int showManagedMessageBox(const QString &title, const QString &text, QWidget *parent,
                          QMessageBox::StandardButtons buttons,
                          QMessageBox::StandardButton defaultButton);

// Holds one open box as an invisible child of the box's parent, so that the
// box ends (with -1) when its parent goes.
class MessageBoxKeeper : public QWidget
{
    Q_OBJECT

public:
    MessageBoxKeeper(const QString &title, const QString &text, QWidget *parent,
                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                     QMessageBox::StandardButton defaultButton);
    ~MessageBoxKeeper() override;

    WMessageBox *box() const;

private:
    QPointer<WMessageBox> m_Box;
};

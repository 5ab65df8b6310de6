// The test-automation player: one queue for the process of key, mouse and
// special records that test programs hand in, played one at a time on the
// widgets of their View, timed by that View's timer registry, with the events
// it builds delivered as if they came from the window system.
#pragma once

#include "controller/qaevents.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QHeaderView;
class QMenu;
class QTimerEvent;
class QWidget;
class TablePrivate;
class View;

// Time as the player reads it: WAIT commands, external records and the
// error box's and the simulator's deadlines. Tests install their own.
class QAClock
{
public:
    virtual ~QAClock();
    // Milliseconds on a steady clock.
    virtual qint64 now() const;
    // Runs call after ms unless context is gone by then.
    virtual void singleShot(int ms, QObject *context, std::function<void()> call);
};

class QAEventPlayer : public QObject
{
    Q_OBJECT

public:
    // The longest a WAIT command waits, the error box stays and an outside
    // simulator may run.
    static constexpr int WaitTimeout = 15000;
    static constexpr int ErrorBoxTime = 4000;
    static constexpr int SimulatorTimeout = 30000;

    static QAEventPlayer *instance();
    ~QAEventPlayer() override;

    // Installs a clock (not owned); null goes back to the steady one.
    static void setClock(QAClock *clock);
    static QAClock *clock();

    // --- queueing ---
    // The script's tokens as records; the number queued (0 when the View is
    // refused or the script holds no token).
    int addEventList(const QString &script, View *view, int delay, int stepDelay, QObject *root);
    // Appends a record that the caller checked the View for.
    bool addEvent(QAEvent *event);
    // A popup-menu entry record followed by the "<Return>" that chooses it.
    int addContextMenuItem(View *view, int delay, const QString &text1, const QString &text2,
                           const QString &text3);
    int addTableCellClick(View *view, int delay, TablePrivate *table, const QString &word, int row,
                          int column);
    int addMatrixCellClick(View *view, int delay, TablePrivate *matrix, const QString &word,
                           int row);
    int addWidgetMethod(View *view, int delay, QWidget *widget, int method, int argument1,
                        int argument2);
    // True when the View cannot take records.
    bool checkView(View *view);
    bool schedule(View *view, int delay);

    // --- state ---
    bool isPlaying() const { return m_playing; }
    QString errorText() const { return m_errors.join(QLatin1Char(' ')); }
    const QStringList &errors() const { return m_errors; }
    void clearErrors() { m_errors.clear(); }
    bool isErrorBoxShown() const { return m_errorBoxShown; }
    const QList<QAEvent *> &queue() const { return m_queue; }
    int pendingId() const { return m_pendingId; }
    View *currentView() const { return m_currentView; }
    // The application the player drives: the View it took records for last.
    View *drivenView() const { return m_drivenView.data(); }
    int dragReleaseDelay() const { return m_dragReleaseDelay; }
    // Returns the value it replaces.
    int setDragReleaseDelay(int delay);

    void reportError(View *view, const QString &text);
    // The View's player error: it takes no more records, for the rest of
    // its life.
    static bool hasQAError(const View *view);
    // Gives the View that mark (a QA error was reported on it).
    void markQAError(View *view);

    // --- the script language ---
    // The tokens of a script, as the records carry them.
    static QStringList tokenize(const QString &script);
    // A key token: its combination (0 for a command word), modifiers, key,
    // Latin-1 code and text, and the modifier names ("CtrlShift").
    static void parseKeySequence(const QString &text, Qt::KeyboardModifiers &modifiers,
                                 int &combination, int &key, int &latin1, QString &keyText,
                                 QString &modifierNames);
    static void sendKeyClicks(QWidget *widget, const QString &text, Qt::KeyboardModifiers modifiers,
                              int key, const QString &keyText);
    // The widget a ROOT: command names; null with the error text set.
    static QWidget *findRootWidget(const QString &name, QString &error);
    // The widget that takes keys when nothing has the focus.
    static QWidget *targetWidget(View *view);

    // --- mouse sequences ---
    QWidget *findWidget(QObject *root, View *view, const QString &name);
    // The widget of the View's current window; null when there is none.
    static QWidget *currentWindowWidget(View *view);
    int parseMouseSequence(QObject *root, View *view, const QString &text, int row, int column,
                           QWidget *&target, Qt::MouseButton &button,
                           Qt::KeyboardModifiers &modifiers, int &x, int &y);
    static QWidget *widgetAtPoint(QWidget *widget, int x, int y, QPoint &local, QPoint &global);
    void moveMouseTo(const QPoint &global);

    // --- delivery ---
    static void markProcIdContext(QWidget *widget, View *view);
    // Posts the event, registered so that it arrives spontaneous.
    static void postSynthetic(QObject *receiver, QEvent *event);

    // --- drags ---
    static QHeaderView *ResizeTableColumn(TablePrivate *table, int column);
    QADragDropEvent *findDragDropEvent() const;

public slots:
    void removeView(const View *view);
    void showError();
    void closeErrorBox();
    void dragDropFinished(int exitCode, QProcess::ExitStatus status);
    void dragDropError(QProcess::ProcessError error);
    void debugDndSimStd();
    void debugDndSimErr();
    void externalFinished(int exitCode, QProcess::ExitStatus status);
    void externalError(QProcess::ProcessError error);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QAEventPlayer();

    struct KeyResult
    {
        QObject *receiver = nullptr;
        QEvent *events[3] = {nullptr, nullptr, nullptr};
        int eventCount = 0;
        bool post = false;
        int delay = 300;
        bool drop = true;
        bool sleep = false;
    };

    void stopTimer();
    void stop();
    // Marks the View as the one the player drives, and no other.
    void drive(View *view);
    void playNext();
    bool playKeyOrMouseEvent(QWidget *focus, bool &sleep);
    bool handleKeySequence(QWidget *focus, QAKeyOrMouseEvent *event, KeyResult &result);
    bool handleCommandWord(QWidget *focus, QAKeyOrMouseEvent *event, KeyResult &result);
    bool handleMouseSequence(QWidget *focus, QAKeyOrMouseEvent *event, KeyResult &result);
    void sendPlatformWheelEvent(QAKeyOrMouseEvent *event, QWidget *receiver,
                                const QString &direction);
    QWidget *focusWidgetFor(View *view) const;
    void dropHead();
    // Takes a record out of the queue: deleted, or retired while in use.
    void discard(QAEvent *event);
    void purgeRetired();
    int startStep(View *view, int delay, bool timer);
    static bool isViewUsable(const View *view);
    // Errors reported since the count was taken.
    bool errorsSince(qsizetype count) const { return m_errors.size() > count; }

    // Special records; each returns true when the record is to be dropped.
    bool playSpecialEvent(QAEvent *event);
    bool playFolderEvent(QASendFolderEvent *event);
    bool playContextMenuItem(QAActivateContextMenuItem *event);
    bool checkPopupAction(QMenu *menu, QAction *action, QAActivateContextMenuItem *event);
    bool playPopupGroup(QAPopupGroupEvent *event);
    bool popupMenu(QMenu *menu, View *view);
    bool playSelectItemViewRow(QASelectItemViewRow *event);
    bool playTabWidgetEvent(QATabWidgetEvent *event);
    bool playExternalEvent(QAExternalEvent *event);
    bool playDragDrop(QADragDropEvent *event);
    bool prepareCellDrag(QADragDropEvent *event, QPoint &start, QPoint &end, QPoint &release,
                         bool &stopFlag);
    bool prepareColumnResize(QADragResizeColumnEvent *event, QPoint &start, QPoint &end,
                             QPoint &release, bool &stopFlag);
    bool prepareColumnMove(QADragMoveColumnEvent *event, QPoint &start, QPoint &end,
                           QPoint &release, bool &stopFlag);
    bool startSimulator(QADragDropEvent *event, const QPoint &start, const QPoint &end);
    void simulatorTimedOut(QADragDropEvent *event);
    QAExternalEvent *firstExternal() const;

    int m_retryCount = 0;
    View *m_currentView = nullptr;
    QPointer<View> m_drivenView;
    int m_pendingId = 0;
    QStringList m_errors;
    int m_dragReleaseDelay = 0;
    bool m_playing = false;
    bool m_errorBoxShown = false;
    bool m_insidePlay = false;
    int m_carriedDelay = -1;
    QList<QAEvent *> m_queue;
    QList<QAEvent *> m_retired;
    // The wheel count the last mouse sequence gave.
    int m_wheelCount = 0;
    // The event word of the last mouse sequence parsed.
    QString m_mouseWord;
    QSet<const View *> m_erroredViews;
};

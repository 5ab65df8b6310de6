// Event queue and sender of one application: widgets, field controllers,
// actions and front calls queue their events here, and flush() turns the
// queue into one "event" order when the runtime may take it.
#pragma once

#include "view/core/node.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QKeyEvent;
class TimerManager;
class View;

class ControllerUI : public QObject
{
    Q_OBJECT

public:
    // Values travel in the protocol; never renumber.
    enum EventType {
        NoEvent = 0,
        ActionEvent = 1,
        ConfigureEvent = 2,
        DestroyEvent = 3,
        FunctionCallEvent = 4,
        KeyEvent = 5,
        QAEvent = 6,
        RowSelectionEvent = 7,
        DragDropEvent = 8,
    };

    // One queued event.
    struct EventOrder
    {
        NodePointer node;
        qint32 type = NoEvent;
        // ConfigureEvent: send even values equal to the node's own.
        qint32 force = 0;
        // Action: key name that triggered it; Key: escaped key name; QA: the
        // whole event text; RowSelection: "mode start end"; DragDrop: the
        // drag-and-drop event type.
        QString text;
        NodePointer trigger;
        QString name1;
        QString value1;
        QString name2;
        QString value2;
        bool delayed = false;
    };

    explicit ControllerUI(View *view);
    ~ControllerUI() override;

    View *view() const { return m_view; }

    // --- queueing ---
    // The one entry into the queue; false when the event was dropped or
    // merged with an equal one already queued.
    bool addEvent(EventOrder event, bool urgent);
    // Queues an ActionEvent for the action node; only while the runtime is
    // interactive. The key name of the key that triggered it goes along.
    void addActionEvent(const NodePointer &action);
    // Queues a new value of one attribute of a field node; later values of
    // the same attribute replace earlier ones before the flush.
    bool addConfigureEvent(const NodePointer &node, const char *name, const QString &value,
                           bool force = false, bool urgent = false);
    void addKeyEvent(const QString &keyName, int nodeId);
    // An end of -1 stands for the start.
    void addRowSelectionEvent(const NodePointer &table, const QString &mode, int start, int end);
    // Only for runtimes 2.3 and later.
    bool addDragDropEvent(const NodePointer &node, const QString &type,
                          const QString &name1 = QString(), const QString &value1 = QString(),
                          const QString &name2 = QString(), const QString &value2 = QString());
    // A complete event text built by the QA player; never merged.
    void addQAEvent(const QString &text);
    // Drops the events still queued for the node and clears its
    // pending-events flag.
    void removeNodeEvents(const NodePointer &node);

    // The user closed a window: the focused field is committed, then the
    // window's own "close" action runs (for any other node the action named
    // "close"). True when an action ran.
    bool sendCloseAction(const NodePointer &node);
    // Runs the action of that name for the window, else the local action of
    // that name; true when one ran.
    bool performAction(const QString &name, const NodePointer &window);

    // Tells the runtime at once that the client gives the application up,
    // even while an order is in flight, and marks the View as failed. On a
    // connection rendered through the web client the web client reports it
    // instead.
    void sendDestroyEvent(int status, const QString &message);

    // Complete front-call answers ("{ FunctionCallEvent 0 ...") waiting to be
    // sent, oldest first; each goes out alone, ahead of other events.
    void addFunctionCallReturn(const QString &answer);
    const QStringList &functionCallReturns() const { return m_functionCallReturns; }
    // A front call awaits its answer, or an answer awaits sending.
    bool isFunctionCallPending() const;

    // --- sending ---
    // Restarts the 0 ms flush timer, so that everything queued during one
    // pass of the event loop goes out together.
    void scheduleFlush();
    // Sends what may be sent now: a front-call answer alone, else the queue up
    // to its first ActionEvent, else one held-back key.
    void flush();
    int flushTimerId() const { return m_FlushTimer; }

    bool isAccepting() const { return m_Accepting; }
    void setAccepting(bool accepting) { m_Accepting = accepting; }
    const QList<EventOrder> &eventsOrder() const { return m_EventsOrder; }
    // The escaped value queued for an attribute of the node; null when none.
    QString configureValue(const NodePointer &node, const char *name) const;

    // The length of a text as the runtime counts it: characters with
    // character-length semantics, else bytes in its character set.
    int encodedLength(const QString &text) const;

    // --- keys ---
    // The protocol name of a key: its name and the modifier words, sorted,
    // each followed by "-" ("CONTROL-F5-", "A-CONTROL-", "ESCAPE-").
    static QString keyName(const QKeyEvent *event);
    // 0 no hard-copy key, 1 the Shift variant, 2 the Alt variant.
    static int hardCopyVariant(const QKeyEvent *event);
    // The client's own keys, accelerators and keys held back while the
    // runtime is busy. True when the key was consumed.
    bool filterKeyPress(QKeyEvent *event);
    // The menu-mnemonic branch of filterKeyPress.
    bool performMenuMnemonic(QKeyEvent *event);
    // The steps of filterKeyPress before its recording; found: the
    // accelerator action looked up for the key, performed or not.
    bool handleKeyPress(QKeyEvent *event, ActionNodePointer *found);
    // The plain holding back of the field controllers' filters.
    bool storeKeyEvent(QKeyEvent *event);
    int storedKeyCount() const { return int(m_KeyEvents.size()); }
    // The held key while it is played back to its widget, else null: a
    // shortcut it fires sees the key that is played back, not a new one.
    QKeyEvent *replayingKey() const;
    // The keys typed ahead in another application of the same user move
    // here, in their order, replacing those stored here; the other one stops
    // holding keys back while an order of it is in flight.
    void takeTypeAhead(ControllerUI &from);
    const QString &lastKeyName() const { return m_KeyName; }
    void setDecimalSeparator(const QString &separator) { m_DecimalSeparator = separator; }
    const QString &decimalSeparator() const { return m_DecimalSeparator; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // The runtime takes events: a UserInterface whose status is
    // "interactive".
    bool isInteractive() const;
    TimerManager *timers() const;
    NodePointer focusNode() const;
    void commitFocusedField();
    // The runtime is busy for a key that a field filter holds back.
    bool mustHoldKey() const;
    // Besides, for a typed key: a show pass is pending or the focus is not
    // on the current node yet.
    bool mustHoldTypedKey() const;
    // The UserInterface's "interrupt" local action.
    bool isInterruptAction(const ActionNodePointer &action) const;
    // Control+Tab in a container shown as tabs: the next or previous tab.
    void switchContainerTab(bool forward);
    bool isReplayedKey(const QKeyEvent *event) const;
    // The key that the runtime's decimal separator stands for.
    int separatorKey() const;
    void storeKey(const QKeyEvent *event);
    void replayKey();
    // Builds the batch; its text in the clear and as written to the log.
    // Consumed pending rows of action nodes go to rows.
    // The HTTP console's line on what a flush that may send has.
    void traceFlush() const;
    void buildBatch(QString *payload, QString *logPayload, bool *idleAction,
                    QList<QPair<NodePointer, int>> *rows);
    bool sendText(const QString &payload, const QString &logPayload, int msgType);
    // The key's text for the QA recorder: a password field's as the mask.
    void recordKey(const QKeyEvent *event);
    // What a batch tells the QA recorder once it went out: its configure
    // events (name/value texts, password values masked), then its actions.
    struct RecordedEvent
    {
        NodePointer node;
        NodePointer second;
        QString text;
        QStringList texts;
    };
    void recordSentBatch();

    View *m_view = nullptr;
    int m_FlushTimer = 0;
    QString m_KeyName;
    bool m_Accepting = true;
    // The escaped values queued for ConfigureEvents, per node, in the order
    // their attributes were first queued.
    struct ConfigureValues
    {
        NodePointer node;
        QList<QPair<const char *, QString>> values;
    };
    QHash<const Node *, ConfigureValues> m_ConfigureValues;
    QList<EventOrder> m_EventsOrder;
    QList<QKeyEvent *> m_KeyEvents;
    bool m_ReplayingKey = false;
    QStringList m_functionCallReturns;
    QString m_DecimalSeparator;
    QList<RecordedEvent> m_RecordedConfigs;
    QList<RecordedEvent> m_RecordedActions;
    // A password field's typing goes to the recorder as one mask per flush.
    bool m_MaskRecorded = false;
};
